#pragma once
// Text is Windows-1252 inside the program; UTF-8 (and UTF-16 for wide strings) only at the edge:
// window title, message boxes, clipboard, text input.
#include <string>

namespace platform {

std::string Cp1252ToUtf8(const std::string& text);
// Characters without a Windows-1252 form become '?'.
std::string Utf8ToCp1252(const std::string& text);
std::u16string Cp1252ToUtf16(const std::string& text);
std::string Utf16ToCp1252(const std::u16string& text);
// Windows-1252 case mapping (the accented letters included).
char Cp1252ToUpper(char c);
char Cp1252ToLower(char c);
bool Cp1252IsAlphaNumeric(char c);  // IsCharAlphaNumericA for the Windows-1252 code page

}  // namespace platform
