#pragma once
// The settings key Software\<maker>\<product>, with an optional subkey, in the current user's
// hive or (for readers) the local machine's.
#include "engine/base/string.h"

enum class RegistryRoot { kCurrentUser, kLocalMachine };

// The stored DWORD, or the default when UseRegistryDefaults is in force, the maker key is
// empty, or the value is missing or of another kind.
int RegistryReadInt(const char* subkey, const char* name, int defaultValue,
                    RegistryRoot root = RegistryRoot::kCurrentUser);
// True only for a stored 1.
bool RegistryReadBool(const char* subkey, const char* name, bool defaultValue,
                      RegistryRoot root = RegistryRoot::kCurrentUser);
// The stored text, or the default on the same conditions (a DWORD is "another kind").
String RegistryReadString(const char* subkey, const char* name, const char* defaultValue,
                          RegistryRoot root = RegistryRoot::kCurrentUser);
// The value's bytes, whatever their kind; false when it does not fit or cannot be read.
bool RegistryReadRaw(void* buffer, int bufferSize, const char* subkey, const char* name,
                     RegistryRoot root = RegistryRoot::kCurrentUser);

// Writers ignore UseRegistryDefaults and fail only when the maker key is empty or the store
// cannot be written.
bool RegistryWriteInt(const char* subkey, const char* name, int value);
bool RegistryWriteBool(const char* subkey, const char* name, bool value);
// A null text deletes the value; a null name deletes the subkey itself.
bool RegistryWriteString(const char* subkey, const char* name, const char* text);

// Set for the run when UseRegistryDefaults read true: every read returns its default.
void SetRegistryDefaultsInForce(bool inForce);
bool RegistryDefaultsInForce();
