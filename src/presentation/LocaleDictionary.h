#pragma once
// The localisation table: text by key.
#include "presentation/SerializableDictionaryBase.h"

#include <string>

class LocaleDictionary : public SerializableDictionaryBase<std::string, std::string> {};
