#pragma once
// Helpers of the button set: texts measured in characters (UTF-8 code points, as the outline and the face
// configuration count them) and 32-bit sums that fail instead of wrapping.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace multiboton2 {

// The characters of a UTF-8 text, each as a view of its bytes. A stray continuation byte joins the
// character before it, so any byte sequence splits without loss.
std::vector<std::string_view> Caracteres(std::string_view texto);

// The text of `cuantos` characters from character `desde` (0-based); fewer at the end.
std::string Unir(const std::vector<std::string_view>& caracteres, std::size_t desde, std::size_t cuantos);

// a + b; outside the 32-bit range it fails with an overflow error.
std::int32_t Sumar32(std::int64_t a, std::int64_t b);

} // namespace multiboton2
