#!/usr/bin/env python3
"""Writes reloj-vuelta.txt and reloj-vuelta.esperado: 6001 ticks of the game timer on an untouched board.

The clock counts seconds modulo 6000 and shows minutes without a leading zero and seconds with two
digits, so tick 5999 shows 99:59, tick 6000 shows 0:00 and tick 6001 shows 0:01. The first tick also
takes away the hint. Run it from this folder after changing it; both files are committed.
"""

PISTA = (6, 5)
TICS = 6001


def reloj(segundos):
    return f"reloj {segundos // 60}:{segundos % 60:02d}"


def estado(segundos):
    filas = ["000000000000"] * 10
    return ["> estado", "estado", *filas, "contenido", *filas,
            f"segundos {segundos} mecha 0 dinamita 0 0 buho 0 0 pasos 0 objetivo - activo 1"]


def main():
    escenario = ["# The clock wraps from 99:59 to 0:00. Written by generar-reloj-vuelta.py.", "tablero",
                 *["............"] * 10, f"pista {PISTA[0]} {PISTA[1]}"]
    # start-up: effect 4 waiting, every plot covered, the grid, the hint, the clock at 0:00
    esperado = ["sonido 4 espera"]
    esperado += [f"ficha {c} {r} 0 1" for r in range(1, 11) for c in range(1, 13)]
    esperado += ["rejilla", f"ficha {PISTA[0]} {PISTA[1]} 1 1", "reloj 0:00"]
    for tic in range(1, TICS + 1):
        escenario.append("tic")
        esperado.append("> tic")
        if tic == 1:
            esperado.append(f"ficha {PISTA[0]} {PISTA[1]} 0 1")
        esperado.append(reloj(tic % 6000))
        if tic in (5999, 6000):
            escenario.append("estado")
            esperado += estado(tic % 6000)
    with open("reloj-vuelta.txt", "w", encoding="utf-8") as f:
        f.write("\n".join(escenario) + "\n")
    with open("reloj-vuelta.esperado", "w", encoding="utf-8") as f:
        f.write("\n".join(esperado) + "\n")


if __name__ == "__main__":
    main()
