/*
 * Checks a table set against the rules its readers depend on and gathers the violations as text
 * lines. LintTables runs the generator checks first, then the event levels, the A/B tests and the
 * texts, and all of them append to one shared Lint, so the output follows that order. A finding
 * does not end the run, so one pass shows problems from several tables. The tables are only read,
 * and rules that cross tables, such as weights naming configurations, look the other table up in
 * the same set.
 */
#include "TableLint.h"

#include "GenSim.h"
#include "tables/DateTimeText.h"

#include <cctype>
#include <cstdio>
#include <set>

namespace tabletool {

namespace {

using QuendraTable::Table;

struct Lint {
    std::vector<std::string> lines;
    // An empty key marks a finding about the whole table: "i18n", "" and "no rows" give "i18n: no
    // rows".
    void Add(const std::string& table, const std::string& key, const std::string& what) {
        lines.push_back(table + (key.empty() ? "" : " " + key) + ": " + what);
    }
};

std::string Key(int id) { return std::to_string(id); }
// The quotes keep an empty id visible: it becomes two quote marks, which Add does not take for a
// missing key.
std::string Key(const std::string& id) { return "\"" + id + "\""; }

// Shared by the stage weight tables, whose rows refer both to configurations by id and to a slice
// of the random pool.
template <class Dict>
void LintStageWeights(const char* name, const Dict& dict, const Table& t, Lint& lint) {
    // Only absent stages are reported here; a row beyond the last stage is accepted, but its
    // content is still checked below.
    for (int stage = 1; stage <= kWeightStages; ++stage)
        if (!dict.ContainsKey(stage)) lint.Add(name, Key(stage), "no row for this stage");
    // A signed 64-bit count lets the range comparison below work without turning a negative bound
    // into a large unsigned number.
    const auto poolCount = static_cast<std::int64_t>(t.GenStageRandomPoolById.size());
    for (const auto& [id, row] : dict) {
        if (row.ConfigIds.empty()) lint.Add(name, Key(id), "ConfigIds is empty");
        if (row.ConfigIds.size() != row.ConfigWeights.size())
            lint.Add(name, Key(id), "ConfigIds and ConfigWeights differ in length");
        for (int w : row.ConfigWeights)
            if (w <= 0) lint.Add(name, Key(id), "ConfigWeights holds " + std::to_string(w) + ", weights must be positive");
        for (int c : row.ConfigIds)
            if (!t.GenStageConfigById.ContainsKey(c)) lint.Add(name, Key(id), "ConfigIds names config " + std::to_string(c) + ", which gen_stage_config lacks");
        // The length is tested first because the next branch reads both elements. The range is
        // half-open: with 50 pool rows, 0 and 50 pass, 50 and 50 are empty, and 0 and 51 run past
        // the end.
        if (row.PoolRange.size() != 2) {
            lint.Add(name, Key(id), "PoolRange must hold two values");
        } else if (!(0 <= row.PoolRange[0] && row.PoolRange[0] < row.PoolRange[1] && row.PoolRange[1] <= poolCount)) {
            lint.Add(name, Key(id), "PoolRange [" + std::to_string(row.PoolRange[0]) + ", " + std::to_string(row.PoolRange[1]) +
                                        ") is not a non-empty range inside the pool of " + std::to_string(poolCount) + " rows");
        }
    }
}

void LintGenerator(const Table& t, Lint& lint) {
    if (t.GenStageConfigById.empty()) lint.Add("gen_stage_config", "", "no rows");
    for (const auto& [id, c] : t.GenStageConfigById) {
        if (c.NumCount < 1 || c.NumCount > kMaxNumCount)
            lint.Add("gen_stage_config", Key(id), "NumCount " + std::to_string(c.NumCount) + " is outside 1 to 36");
        // The upper limit is computed only for a NumCount inside its range, so MaxCouples never
        // gets a count that was already reported above.
        if (c.StartPair < 1) lint.Add("gen_stage_config", Key(id), "StartPair must be at least 1");
        else if (c.NumCount >= 1 && c.NumCount <= kMaxNumCount && c.StartPair > GenSim::MaxCouples(c.NumCount))
            lint.Add("gen_stage_config", Key(id),
                     "StartPair " + std::to_string(c.StartPair) + " cannot be met: " + std::to_string(c.NumCount) +
                         " digits have at most " + std::to_string(GenSim::MaxCouples(c.NumCount)) + " neighbour pairs");
        if (c.LightWeight < 1) lint.Add("gen_stage_config", Key(id), "LightWeight must be positive");
        if (c.Left < 0 || c.Left > c.NumCount) lint.Add("gen_stage_config", Key(id), "Left must lie in 0 to NumCount");
        if (c.Variance < 1) lint.Add("gen_stage_config", Key(id), "Variance must be positive");
    }
    const auto& pool = t.GenStageRandomPoolById;
    if (pool.empty()) lint.Add("gen_stage_random_pool", "", "no rows");
    for (const auto& [id, row] : pool) {
        // Keys are distinct, so if n rows all have ids from 0 to n - 1, no id is missing. With
        // three rows 0, 1 and 3, the row 3 is reported, which reveals the gap at 2.
        if (id < 0 || id >= static_cast<std::int64_t>(pool.size()))
            lint.Add("gen_stage_random_pool", Key(id), "ids must run from 0 to the row count - 1 without gaps");
        // The three conditions together leave 9, 18, 27 and 36 as the accepted lengths.
        const auto n = row.LevelData.size();
        if (n == 0 || n > static_cast<std::size_t>(kMaxNumCount) || n % 9 != 0)
            lint.Add("gen_stage_random_pool", Key(id), "LevelData holds " + std::to_string(n) + " digits, not whole rows of 9 up to 36");
        for (int d : row.LevelData) {
            if (d < 1 || d > 9) {
                lint.Add("gen_stage_random_pool", Key(id), "LevelData holds " + std::to_string(d) + ", digits are 1 to 9");
                // One bad digit is enough to name the row; further ones would only repeat the
                // finding.
                break;
            }
        }
    }
    // The A/B variants have to meet the same rules as the normal table, against the same
    // configurations and pool.
    LintStageWeights("gen_normal_stage_weight", t.GenNormalStageWeightById, t, lint);
    LintStageWeights("gen_normal_stage_weight_abtest_202504171", t.GenNormalStageWeightAbtest202504171ById, t, lint);
    LintStageWeights("gen_normal_stage_weight_abtest_202504172", t.GenNormalStageWeightAbtest202504172ById, t, lint);
    LintStageWeights("gen_challenge_stage_weight", t.GenChallengeStageWeightById, t, lint);
    LintStageWeights("gen_event_stage_weight", t.GenEventStageWeightById, t, lint);
}

template <class Dict>
void LintEventLevels(const char* name, const Dict& dict, Lint& lint) {
    // This loop finds missing levels and the id check below finds surplus ones; together they
    // demand exactly the ids 1 to kEventLevels.
    for (int level = 1; level <= kEventLevels; ++level)
        if (!dict.ContainsKey(level)) lint.Add(name, Key(level), "no row for this level");
    for (const auto& [id, row] : dict) {
        if (id < 1 || id > kEventLevels) lint.Add(name, Key(id), "level ids run from 1 to 34");
        if (row.Difficulty < 1 || row.Difficulty > 3) lint.Add(name, Key(id), "Difficulty must be 1, 2 or 3");
        if (row.TargetScore <= 0) lint.Add(name, Key(id), "TargetScore must be positive");
    }
}

void LintAbtests(const Table& t, Lint& lint) {
    // Without this row the remaining tests are still checked, so its absence hides nothing else.
    if (!t.AbtestByABTestName.ContainsKey(std::string_view(kGeneratorTestRow)))
        lint.Add("abtest", Key(std::string(kGeneratorTestRow)), "missing: the digit generator's test");
    for (const auto& [name, row] : t.AbtestByABTestName) {
        const std::string key = Key(name);
        if (name.empty()) lint.Add("abtest", key, "ABTestName is empty");
        long sum = 0;
        for (int r : row.GroupRate) {
            // The sum alone would not catch this: rates of 120 and -20 add up to 100.
            if (r < 0) lint.Add("abtest", key, "GroupRate holds a negative rate");
            sum += r;
        }
        if (row.GroupRate.empty()) lint.Add("abtest", key, "GroupRate is empty");
        else if (sum != 100) lint.Add("abtest", key, "GroupRate sums to " + std::to_string(sum) + ", not 100");
        if (row.Salt.empty()) lint.Add("abtest", key, "Salt is empty");
        // Both results are kept because the order of the two times is compared only when both have
        // the fixed-width form.
        const bool startOk = IsDateTimeText(row.StartTime), endOk = IsDateTimeText(row.EndTime);
        if (!startOk) lint.Add("abtest", key, "StartTime \"" + row.StartTime + "\" is not yyyy-MM-dd HH:mm:ss");
        if (!endOk) lint.Add("abtest", key, "EndTime \"" + row.EndTime + "\" is not yyyy-MM-dd HH:mm:ss");
        // The fixed-width form orders as text exactly as in time.
        if (startOk && endOk && row.EndTime < row.StartTime) lint.Add("abtest", key, "EndTime lies before StartTime");
        if (row.ImmediateClose != 0 && row.ImmediateClose != 1) lint.Add("abtest", key, "ImmediateClose must be 0 or 1");
        // A test that is closed at once may leave PersistTime at 0; any other ImmediateClose
        // value, even an invalid one, needs a positive period.
        if (row.ImmediateClose != 1 && row.PersistTime <= 0)
            lint.Add("abtest", key, "PersistTime must be positive: it is the period of a player's test");
        // Built once, on the first row checked. The comparison is exact, so a name in capitals is
        // reported, while an empty platform is allowed.
        static const std::set<std::string> platforms = {"", "android", "ios", "amazon"};
        if (!platforms.count(row.Platform)) lint.Add("abtest", key, "Platform \"" + row.Platform + "\" is not \"\", android, ios or amazon");
    }
}

// The "%name%" placeholders of a text ("%n1%", "%ts%", ...), as the windows replace them.
std::multiset<std::string> Markers(const std::string& text) {
    // A multiset ignores the order of placeholders, which may change with the language, but counts
    // repeats: a text using %n1% twice does not match one using it once.
    std::multiset<std::string> out;
    std::size_t i = 0;
    while ((i = text.find('%', i)) != std::string::npos) {
        std::size_t j = i + 1;
        // A name must start with a letter, so the sign in "50% off" opens nothing. The cast is
        // needed because the character functions are undefined for negative values, which bytes of
        // non-English text can be.
        if (j < text.size() && std::isalpha(static_cast<unsigned char>(text[j]))) {
            while (j < text.size() && std::isalnum(static_cast<unsigned char>(text[j]))) ++j;
            if (j < text.size() && text[j] == '%') {
                out.insert(text.substr(i, j - i + 1));
                // Continuing behind the closing sign keeps it from opening another placeholder:
                // "%a%b%" yields only "%a%".
                i = j + 1;
                continue;
            }
        }
        // After a failed attempt the search moves on by one character, so the next percent sign
        // can still open a placeholder: "%5%n1%" yields "%n1%".
        ++i;
    }
    return out;
}

void LintTexts(const Table& t, Lint& lint) {
    if (t.I18nById.empty()) lint.Add("i18n", "", "no rows");
    for (const auto& [id, row] : t.I18nById) {
        const std::string key = Key(id);
        if (id.empty()) lint.Add("i18n", key, "empty key");
        // Lookups trim the code first, so a key with blanks around it can never be found.
        if (!id.empty() && (std::isspace(static_cast<unsigned char>(id.front())) || std::isspace(static_cast<unsigned char>(id.back()))))
            lint.Add("i18n", key, "key has blanks at an end");
        // English is the reference for the other columns. If it is empty, the expected set is
        // empty too, and a placeholder in another language is reported.
        const auto expected = Markers(row.En);
        const std::pair<const char*, const std::string*> columns[] = {
            {"En", &row.En}, {"Cn", &row.Cn}, {"Tw", &row.Tw}, {"De", &row.De}, {"Fr", &row.Fr},
            {"It", &row.It}, {"Ja", &row.Ja}, {"Ko", &row.Ko}, {"Es", &row.Es}, {"Pt", &row.Pt}};
        for (const auto& [col, text] : columns) {
            if (text->empty()) {
                lint.Add("i18n", key, std::string(col) + " is empty");
                // An empty text gets this one finding, without a second one about its
                // placeholders.
                continue;
            }
            // Texts are shown as stored: a line break must be a real line feed.
            if (text->find("\\n") != std::string::npos) lint.Add("i18n", key, std::string(col) + " holds a literal \\n");
            if (Markers(*text) != expected) lint.Add("i18n", key, std::string(col) + " has other placeholders than En");
        }
    }
}

}  // namespace

bool IsDateTimeText(const std::string& text) {
    // What the game reads, from 1970 on: the A/B windows are time stamps.
    const auto t = QuendraTable::ParseDateTimeText(text);
    // The year is read only after the text has parsed; a valid date in 1969 is still refused.
    return t && t->year >= 1970;
}

std::vector<std::string> LintTables(const Table& t) {
    Lint lint;
    LintGenerator(t, lint);
// The table list passes a row type for each table, and pasting it onto the macro name selects the
// check. EventLevelRow tables expand to a LintEventLevels call, the other types to nothing. A new
// row type in the list needs its own macro here, or the expansion does not compile.
#define QUENDRA_LINT_EVENT_TABLE_EventLevelRow(name, Dict) LintEventLevels(name, t.Dict, lint);
#define QUENDRA_LINT_EVENT_TABLE_StageWeightRow(name, Dict)
#define QUENDRA_LINT_EVENT_TABLE_Tab_Abtest(name, Dict)
#define QUENDRA_LINT_EVENT_TABLE_Tab_I18n(name, Dict)
#define QUENDRA_LINT_EVENT_TABLE_Tab_GenStageConfig(name, Dict)
#define QUENDRA_LINT_EVENT_TABLE_Tab_GenStageRandomPool(name, Dict)
#define QUENDRA_LINT_EVENT_TABLE(Suffix, name, Row, Key, Dict) QUENDRA_LINT_EVENT_TABLE_##Row(name, Dict)
    QUENDRA_TABLES(QUENDRA_LINT_EVENT_TABLE)
#undef QUENDRA_LINT_EVENT_TABLE
    LintAbtests(t, lint);
    LintTexts(t, lint);
    return lint.lines;
}

}  // namespace tabletool
