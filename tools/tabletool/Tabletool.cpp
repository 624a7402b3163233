/*
 * Runs a command-line tool over game tables: it builds a table file from sources, dumps or lints
 * one, and simulates its generator configurations. RunTabletool picks the subcommand by name and
 * argument count, and each handler writes results to out, messages to err and returns the exit
 * status. Status 0 is success, 1 means the input, data or output failed, and 2 means the command
 * line was wrong. Lint, accept and pool share LoadInput, so they take a source folder or a table
 * file alike.
 */
#include "Tabletool.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>

#include "GenSim.h"
#include "TableDump.h"
#include "TableLint.h"
#include "TableSource.h"
#include "TableWriter.h"
#include "tables/TableManager.h"

namespace tabletool {

namespace fs = std::filesystem;
using Quendra::Table::TableManager;

namespace {

constexpr const char* kUsage =
    "usage: tabletool build SRC_DIR OUT_FILE\n"
    "       tabletool dump FILE\n"
    "       tabletool lint FILE|SRC_DIR\n"
    "       tabletool accept FILE|SRC_DIR [--seed N] [--candidates N]\n"
    "       tabletool pool FILE|SRC_DIR [--seed N] [--per-config N]\n";

// A table set from a table file (through the table manager) or from a source folder.
std::shared_ptr<const QuendraTable::Table> LoadInput(const std::string& path, std::ostream& err) {
    // The error_code overload doesn't throw: a path that can't be examined counts as no directory
    // and goes on to the table file loader.
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
        auto table = std::make_shared<QuendraTable::Table>();
        std::vector<std::string> errors;
        if (!LoadSources(path, *table, errors)) {
            for (const auto& e : errors) err << e << "\n";
            return nullptr;
        }
        return table;
    }
    try {
        // The load has to come first, since CurrentTable hands back what the manager holds. A
        // throw becomes a null result with its message already on err, so callers just return 1.
        TableManager::LoadTableInEditor(path);
    } catch (const std::exception& e) {
        err << e.what() << "\n";
        return nullptr;
    }
    return TableManager::CurrentTable();
}

// A whole decimal number in [min, max]; anything else is refused with the option's name.
constexpr long kMaxSeed = 4294967295L;
// Scaled by the boards wanted: the default 10 per configuration allows 50000 candidates for each
// configuration.
constexpr long kMaxTriesPerBoard = 5000;

// Leaves value alone when the option is absent, so the caller's default stands. A repeated option
// is checked each time and the last one wins: "--seed 5 --seed 7" gives 7.
bool ParseOption(const std::vector<std::string>& args, std::size_t from, const std::string& name, long& value,
                 long min, long max, std::ostream& err) {
    for (std::size_t i = from; i < args.size(); ++i) {
        if (args[i] != name) continue;
        if (i + 1 >= args.size()) {
            err << name << " needs a value\n";
            return false;
        }
        const std::string& text = args[i + 1];
        long v = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        // The parse must use up the whole text: "12x" stops at the x and is refused. A number too
        // large for long sets ec.
        if (text.empty() || ec != std::errc() || end != text.data() + text.size() || v < min || v > max) {
            err << name << ": " << text << " is not a whole number from " << min << " to " << max << "\n";
            return false;
        }
        value = v;
    }
    return true;
}

int Build(const std::string& srcDir, const std::string& outFile, std::ostream& out, std::ostream& err) {
    QuendraTable::Table table;
    std::vector<std::string> errors;
    if (!LoadSources(srcDir, table, errors)) {
        for (const auto& e : errors) err << e << "\n";
        return 1;
    }
    // Lint runs before anything touches the disk, so a violation leaves an existing output file as
    // it was.
    const auto violations = LintTables(table);
    if (!violations.empty()) {
        for (const auto& v : violations) err << "lint: " << v << "\n";
        err << "not written: " << violations.size() << " lint violation(s)\n";
        return 1;
    }
    auto bytes = WriteTableFile(table);
    // Read it back: what ships must load.
    {
        QuendraTable::TableStream stream(bytes.data(), bytes.size());
        QuendraTable::TableReader reader(stream);
        QuendraTable::Table check;
        try {
            check.Deserialize(reader);
        } catch (const std::exception& e) {
            err << "written file does not read back: " << e.what() << "\n";
            return 1;
        }
    }
    std::error_code ec;
    const fs::path target(outFile);
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    // The temporary file sits beside the target, so the rename stays in one folder and the old
    // file is replaced only after a complete write.
    const fs::path temp = target.string() + ".tmp";
    {
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // Flushing pushes buffered bytes out before the check, so a late write error is seen here;
        // a failed open shows up too. The block then closes the file before the rename.
        file.flush();
        if (!file) {
            err << "cannot write " << temp.string() << "\n";
            return 1;
        }
    }
    fs::rename(temp, target, ec);
    if (ec) {
        err << "cannot write " << outFile << ": " << ec.message() << "\n";
        return 1;
    }
    out << "wrote " << outFile << " (" << bytes.size() << " bytes)\n";
    return 0;
}

int Dump(const std::string& file, std::ostream& out, std::ostream& err) {
    try {
        TableManager::LoadTableInEditor(file);
    } catch (const std::exception& e) {
        err << e.what() << "\n";
        return 1;
    }
    out << FormatDump(DumpTables(*TableManager::CurrentTable()));
    return 0;
}

// Violations are the result and go to out; only their count goes to err.
int LintCommand(const std::string& path, std::ostream& out, std::ostream& err) {
    auto table = LoadInput(path, err);
    if (!table) return 1;
    const auto violations = LintTables(*table);
    for (const auto& v : violations) out << v << "\n";
    if (!violations.empty()) {
        err << violations.size() << " lint violation(s)\n";
        return 1;
    }
    return 0;
}

int Accept(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    long seed = 20250417, candidates = 400;
    if (!ParseOption(args, 2, "--seed", seed, 0, kMaxSeed, err) ||
        !ParseOption(args, 2, "--candidates", candidates, 1, 1000000, err))
        return 2;
    auto table = LoadInput(args[1], err);
    if (!table) return 1;
    GenSim sim(static_cast<std::uint32_t>(seed));
    out << "config  NumCount StartPair LightWeight Left Variance   accepted  mean-left  mean-spread\n";
    int worst = 100;
    for (const auto& [id, config] : table->GenStageConfigById) {
        const auto est = EstimateAcceptance(config, int(candidates), sim);
        // Rounds to the nearest percent: 135 of 400 is 33.75, plus 0.5 is 34.25, cut to 34. Zero
        // candidates gives 0 instead of a division by zero.
        const int pct = est.candidates ? int(100.0 * est.accepted / est.candidates + 0.5) : 0;
        worst = std::min(worst, pct);
        out << std::setw(6) << id << std::setw(10) << config.NumCount << std::setw(10) << config.StartPair << std::setw(12)
            << config.LightWeight << std::setw(5) << config.Left << std::setw(9) << config.Variance << std::setw(10) << pct
            << "%" << std::setw(11) << std::fixed << std::setprecision(2) << est.meanLeft << std::setw(13) << est.meanSpread
            << "\n";
    }
    out << "lowest acceptance: " << worst << "%\n";
    return 0;
}

int Pool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    long seed = 20250417, perConfig = 10;
    if (!ParseOption(args, 2, "--seed", seed, 0, kMaxSeed, err) ||
        !ParseOption(args, 2, "--per-config", perConfig, 1, 10000, err))
        return 2;
    auto table = LoadInput(args[1], err);
    if (!table) return 1;
    std::vector<std::int32_t> ids;
    for (const auto& entry : table->GenStageConfigById) ids.push_back(entry.first);
    // One simulator serves all configurations in turn, so sorting keeps the visiting order, and
    // the row order, independent of the map's own.
    std::sort(ids.begin(), ids.end());
    GenSim sim(static_cast<std::uint32_t>(seed));
    out << "Id,LevelData\n";
    // Ids run on across configurations: with 10 boards each, the second one starts at 10.
    int next = 0;
    for (std::int32_t id : ids) {
        const auto& c = *table->GetGenStageConfigByID(id);
        long tries = 0;
        for (long n = 0; n < perConfig;) {
            // A configuration no candidate meets would otherwise keep the tool busy forever.
            if (++tries > kMaxTriesPerBoard * perConfig) {
                // The count already includes the candidate that was not built, hence the minus
                // one. Rows printed earlier stay in the output.
                err << "config " << id << ": no board with StartPair " << c.StartPair << " passed the play-out test in "
                    << tries - 1 << " candidates\n";
                return 1;
            }
            auto digits = sim.BuildCandidate(c.NumCount, c.LightWeight, float(c.StartPair - 1), float(c.StartPair + 1));
            const int couples = GenSim::HorizontalCouples(digits) + GenSim::VerticalCouples(digits) + GenSim::DiagonalCouples(digits);
            // For StartPair 4 the builder is given 3 and 5, so the exact count is enforced here.
            // The play-out test runs only on boards that match; a rejected one uses up a try but
            // does not advance n.
            if (couples != c.StartPair || !sim.Accepts(digits, c.Left, c.Variance)) continue;
            out << next++ << ",";
            for (std::size_t i = 0; i < digits.size(); ++i) out << (i ? " " : "") << digits[i];
            out << "\n";
            ++n;
        }
    }
    return 0;
}

}  // namespace

// A known command with the wrong number of arguments falls through to the usage text and status 2.
int RunTabletool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const std::string cmd = args.empty() ? "" : args[0];
    if (cmd == "build" && args.size() == 3) return Build(args[1], args[2], out, err);
    if (cmd == "dump" && args.size() == 2) {
        // Nothing reaches stdout unless the whole file read.
        std::ostringstream text;
        const int rc = Dump(args[1], text, err);
        if (rc == 0) out << text.str();
        return rc;
    }
    if (cmd == "lint" && args.size() == 2) return LintCommand(args[1], out, err);
    if (cmd == "accept" && args.size() >= 2) return Accept(args, out, err);
    if (cmd == "pool" && args.size() >= 2) return Pool(args, out, err);
    err << kUsage;
    return 2;
}

}  // namespace tabletool
