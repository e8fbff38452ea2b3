#pragma once
// The executable's own resources, compiled in: the string table, the file version, the icon and
// the binary resources (images, cursors, the digits font's metrics text, waves).
#include <cstddef>
#include <cstdint>

namespace platform {

// The string-table entry, or null when there is none. Windows-1252 text.
const char* FindResourceString(int id);
// Copies the entry into buffer (at most size - 1 characters, always NUL-terminated when size is
// above 0) and returns the number of characters copied; 0 when absent. The LoadStringA contract.
int LoadResourceString(int id, char* buffer, int size);

// Adds or replaces a string-table entry at run time (tests).
void RegisterResourceString(int id, const char* text);

// The fixed file version as four 16-bit parts (1,0,0,7). False when the executable has none.
bool GetFileVersion(uint16_t parts[4]);

// Binary resources by type ("IMAGE", "CURSOR", "TXT", "WAVE") and id. False when absent.
bool FindResourceData(const char* type, int id, const uint8_t** data, size_t* size);
// Adds or replaces a binary resource at run time (the build's generated resources and tests).
void RegisterResourceData(const char* type, int id, const uint8_t* data, size_t size);

// The program icon as 32-bit pixels (0xAARRGGBB, top row first).
bool GetIconPixels(int id, int* width, int* height, const uint32_t** pixels);

// A colour cursor of the executable (58 hand, 60 arrow, 76 I-beam, 63 drag): its 32-bit pixels
// (0xAARRGGBB, top row first) and hot spot. False when there is no such cursor.
bool GetCursorPixels(int id, int* width, int* height, int* hotX, int* hotY,
                     const uint32_t** pixels);

}  // namespace platform
