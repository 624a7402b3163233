/*
 * Checks that I18N::T turns a text code into the cell for the current language. Each test starts
 * from a table file built in memory, written to the test's folder and loaded through TableManager,
 * so lookups go through the real table reader. The tests then switch the application's language
 * and read the same code again, which works only if T picks its column at call time. One full row
 * and one row with English alone separate an unknown language, an unknown code and an empty cell.
 */
#include <fstream>

#include "FrameFixture.h"
#include "frame/I18N.h"
#include "frame/I18NText.h"
#include "platform/engine/TypeRegistry.h"
#include "tables/TableBytes.h"
#include "tables/TableManager.h"

using Quendra::I18N;
using tables_test::Bytes;

namespace {

// The id is written under tag 0x00080000 and each text under that tag plus its column number, so
// column 2 gets 0x00080002. Columns left out of the list are not written at all, which is how
// UI_ONLY_EN gets its empty French cell.
Bytes I18nRow(std::string_view id, std::initializer_list<std::pair<int, std::string_view>> columns) {
    Bytes b;
    b.stringField(0x00080000, id);
    for (const auto& [index, text] : columns) b.stringField(0x00080000u + static_cast<std::uint32_t>(index), text);
    return b;
}

class I18NTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        // Columns: 1 En, 2 Cn, 3 Tw, 4 De, 5 Fr, 6 It, 7 Ja, 8 Ko, 9 Es, 10 Pt.
        Bytes file = Bytes().header().table(
            "i18n", {I18nRow("UI_MAIN_STAGE", {{1, "Stage"}, {2, "关卡"}, {3, "關卡"}, {4, "Stufe"}, {5, "Niveau"},
                                               {6, "Livello"}, {7, "ステージ"}, {8, "스테이지"}, {9, "Etapa"}, {10, "Fase"}}),
                     I18nRow("UI_ONLY_EN", {{1, "English only"}})});
        tablePath = dir + "/Table.bytes";
        // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
        // before the table is loaded.
        std::ofstream(tablePath, std::ios::binary).write(reinterpret_cast<const char*>(file.b.data()),
                                                         static_cast<std::streamsize>(file.size()));
        Quendra::Table::TableManager::LoadTableInEditor(tablePath);
    }
    void TearDown() override {
        engine::Application::SetSystemLanguage("");
        FrameTest::TearDown();
    }
    std::string tablePath;
};

}  // namespace

TEST_F(I18NTest, ColumnBySystemLanguage) {
    struct Case {
        const char* language;
        const char* text;
    };
    // A script or region decides between the two Chinese columns: zh_TW, zh-HK and zh_MO read
    // column 3, plain zh and zh_SG column 2. Languages without a column, such as ru and nl, and
    // the C and POSIX locales read English.
    const std::vector<Case> cases = {
        {"en", "Stage"},     {"fr", "Niveau"}, {"de", "Stufe"},    {"it", "Livello"}, {"ja", "ステージ"},
        {"ko", "스테이지"},  {"pt", "Fase"},   {"es", "Etapa"},    {"zh-Hans", "关卡"}, {"zh-Hant", "關卡"},
        {"ru", "Stage"},     {"nl", "Stage"},
        // A code from --lang reads like the locale variables would.
        {"zh", "关卡"},      {"zh_CN", "关卡"},  {"zh_Hans", "关卡"}, {"zh-Hans-CN", "关卡"}, {"zh_SG.UTF-8", "关卡"},
        {"zh_TW", "關卡"},   {"zh-HK", "關卡"},  {"zh_MO", "關卡"},   {"zh_Hant", "關卡"},    {"zh_Hant_TW", "關卡"},
        {"zh_TW.UTF-8", "關卡"}, {"de_AT.UTF-8", "Stufe"}, {"pt_BR", "Fase"}, {"ja_JP.eucJP", "ステージ"},
        {"C", "Stage"},      {"POSIX", "Stage"},
    };
    for (const auto& c : cases) {
        engine::Application::SetSystemLanguage(c.language);
        EXPECT_EQ(I18N::T("UI_MAIN_STAGE"), c.text) << c.language;
    }
}

// The expected text comes from the option path instead of a literal, so this test proves only that
// both paths agree; ColumnBySystemLanguage pins the texts.
TEST_F(I18NTest, LocaleVariablesAndTheCommandLineShareOneMapping) {
    const char* locales[] = {"zh", "zh_TW", "zh_Hant_TW", "zh-Hans", "de_CH.UTF-8", "fr", "C"};
    for (const char* l : locales) {
        engine::Application::SetSystemLanguage(l);
        const std::string fromOption = I18N::T("UI_MAIN_STAGE");
        engine::Application::SetSystemLanguage("");
        ::setenv("LC_ALL", l, 1);
        // EXPECT lets the loop go on after a mismatch, so LC_ALL is still unset before the next
        // locale.
        EXPECT_EQ(I18N::T("UI_MAIN_STAGE"), fromOption) << l;
        ::unsetenv("LC_ALL");
    }
}

TEST_F(I18NTest, CodeIsTrimmedOfBlanksAndLineBreaks) {
    engine::Application::SetSystemLanguage("en");
    EXPECT_EQ(I18N::T(" UI_MAIN_STAGE\n"), "Stage");
    EXPECT_EQ(I18N::T("\r\n  UI_MAIN_STAGE \r"), "Stage");
    engine::Application::SetSystemLanguage("zh");
    EXPECT_EQ(I18N::T(" UI_MAIN_STAGE\n"), "关卡");
}

TEST_F(I18NTest, MissingKeyShowsTheTrimmedCode) {
    engine::Application::SetSystemLanguage("de");
    EXPECT_EQ(I18N::T("UI_NO_SUCH_TEXT"), "UI_NO_SUCH_TEXT");
    EXPECT_EQ(I18N::T("  UI_NO_SUCH_TEXT\n"), "UI_NO_SUCH_TEXT");
    EXPECT_EQ(I18N::T(""), "");
    EXPECT_EQ(I18N::T("ui_main_stage"), "ui_main_stage");  // codes are case-sensitive
}

// English stands in for a language without a column, not for an empty cell in an existing one: fr
// gives an empty text here, while ru gives "Stage" above.
TEST_F(I18NTest, EmptyCellStaysEmptyWithoutEnglishFallback) {
    engine::Application::SetSystemLanguage("fr");
    EXPECT_EQ(I18N::T("UI_ONLY_EN"), "");
    engine::Application::SetSystemLanguage("en");
    EXPECT_EQ(I18N::T("UI_ONLY_EN"), "English only");
}

TEST_F(I18NTest, TextComponentCarriesItsCodeFromTemplates) {
    const engine::ComponentType* type = engine::TypeRegistry::Instance().Find("I18NText");
    ASSERT_NE(type, nullptr);
    std::unique_ptr<engine::Component> made = type->make();
    auto* text = dynamic_cast<Quendra::I18NText*>(made.get());
    ASSERT_NE(text, nullptr);
    // Setting a plain text field needs no object or sprite lookup, so the resolvers can return
    // null.
    struct NoContext : engine::FieldContext {
        engine::GameObject* ResolveObject(const std::string&) override { return nullptr; }
        engine::SpritePtr ResolveSprite(const std::string&, const std::string&) override { return nullptr; }
        void Defer(std::function<void()> fn) override { fn(); }
        void Error(const std::string&) override {}
    } ctx;
    type->fields.at("i18nCode")(*text, "UI_MAIN_STAGE", ctx);
    EXPECT_EQ(text->i18nCode, "UI_MAIN_STAGE");
    engine::Application::SetSystemLanguage("es");
    EXPECT_EQ(I18N::T(text->i18nCode), "Etapa");
}
