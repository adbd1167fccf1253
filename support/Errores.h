#pragma once
// The errors that the reusable classes report to their callers, one type for each kind so that callers
// and tests can tell them apart. Numero is the classic runtime error number of the kind.

#include <stdexcept>
#include <string>

namespace support {

class ErrorAscuera : public std::runtime_error {
public:
    ErrorAscuera(int numero, const std::string& mensaje) : std::runtime_error(mensaje), numero_(numero) {}
    int Numero() const { return numero_; }

private:
    int numero_;
};

class ErrorDesbordamiento : public ErrorAscuera { // overflow
public:
    explicit ErrorDesbordamiento(const std::string& m = "Desbordamiento") : ErrorAscuera(6, m) {}
};

class ErrorFueraDeRango : public ErrorAscuera { // subscript or value out of range
public:
    explicit ErrorFueraDeRango(const std::string& m = "Fuera del intervalo") : ErrorAscuera(9, m) {}
};

class ErrorDivisionPorCero : public ErrorAscuera {
public:
    explicit ErrorDivisionPorCero(const std::string& m = "División por cero") : ErrorAscuera(11, m) {}
};

class ErrorConversion : public ErrorAscuera { // a value that cannot be converted to a number
public:
    explicit ErrorConversion(const std::string& m = "No coinciden los tipos") : ErrorAscuera(13, m) {}
};

class ErrorObjetoNoExiste : public ErrorAscuera { // missing object
public:
    explicit ErrorObjetoNoExiste(const std::string& m = "Objeto no establecido") : ErrorAscuera(91, m) {}
};

class ErrorFichero : public ErrorAscuera { // a file that cannot be opened or read
public:
    explicit ErrorFichero(const std::string& m = "Error de archivo") : ErrorAscuera(53, m) {}
};

} // namespace support
