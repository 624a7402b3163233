/*
 * Finds the row of a text code and returns its cell for the system language. ColumnFor reduces the
 * language code to a column name, and T turns that name into a field of the row.
 */
#include "I18N.h"

#include <cctype>

#include "platform/engine/Application.h"
#include "tables/TableManager.h"

namespace Quendra {

namespace {
// A tab is not trimmed and stays part of the code.
bool IsTrimmed(char c) { return c == '\n' || c == '\r' || c == ' '; }

std::string Trim(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && IsTrimmed(s[b])) ++b;
    while (e > b && IsTrimmed(s[e - 1])) --e;
    // Input of only spaces and line breaks ends with b equal to e and gives an empty string.
    return s.substr(b, e - b);
}

std::string Lower(std::string s) {
    // The cast matters: tolower is undefined for a negative char, which UTF-8 bytes can be.
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

const char* I18N::ColumnFor(const std::string& languageCode) {
    const std::string code = Lower(languageCode);
    // Chinese needs its script; plain "zh" falls back to English like every other language.
    if (code == "zh-hans" || code == "zh_hans") return "Cn";
    if (code == "zh-hant" || code == "zh_hant") return "Tw";
    // Drops the region: "pt-BR" is "pt-br" by now and becomes "pt". Without a separator the whole
    // code is kept.
    const std::string lang = code.substr(0, code.find_first_of("-_"));
    if (lang == "fr") return "Fr";
    if (lang == "de") return "De";
    if (lang == "it") return "It";
    if (lang == "ja") return "Ja";
    if (lang == "ko") return "Ko";
    if (lang == "pt") return "Pt";
    if (lang == "es") return "Es";
    return "En";
}

std::string I18N::T(const std::string& i18NCode) {
    const std::string code = Trim(i18NCode);
    auto row = Table::TableManager::GetI18nByID(code);
    if (!row) return code;
    const std::string column = ColumnFor(engine::Application::SystemLanguage());
    // A column added to ColumnFor needs its line here too, or its texts come out in English.
    if (column == "Cn") return row->Cn;
    if (column == "Tw") return row->Tw;
    if (column == "De") return row->De;
    if (column == "Fr") return row->Fr;
    if (column == "It") return row->It;
    if (column == "Ja") return row->Ja;
    if (column == "Ko") return row->Ko;
    if (column == "Es") return row->Es;
    if (column == "Pt") return row->Pt;
    return row->En;
}

}  // namespace Quendra
