#pragma once
#include <string>

namespace Quendra {

// Localised texts by text code, in the system language.
class I18N {
public:
    // The text of a code in the system language's column; a code without a row gives the code
    // itself (trimmed), so a missing text shows and never fails. An empty cell stays empty.
    static std::string T(const std::string& i18NCode);

    // The column a language code reads: "En", "Cn", "Tw", "De", "Fr", "It", "Ja", "Ko", "Es" or "Pt".
    static const char* ColumnFor(const std::string& languageCode);
};

}  // namespace Quendra
