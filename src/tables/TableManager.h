#pragma once
#include <functional>
#include <memory>
#include <string>

#include "tables/Table.h"

namespace Quendra::Table {

// The static entry to the configuration tables: loads the table file once at start-up and answers
// every lookup. Getters answer null until a load has started. What they return shares ownership of
// the table set it came from, so rows held across a later load stay intact (just no longer current).
class TableManager {
public:
    using TableLoaded = std::function<void()>;
    using ErrorLog = std::function<void(const std::string&)>;

    // Prefix of the error line of a failed load; the error's message follows it directly.
    static constexpr const char* kLoadErrorLine = "加载表配置出错,检查表配置:";

    // Loads the bytes asset at the project path on a later frame, reads it, then calls tableLoaded
    // (may be empty). A missing or malformed file never calls it; its error line, with the path, goes
    // to stderr whatever the game's log switch says, so a stuck start-up always leaves a trace.
    static void LoadTableFromBundle(const std::string& tablePath, TableLoaded tableLoaded);
    // Reads a whole table file from the stream (from position 0) into a new current table set.
    // A format error is logged and raised again; the partly read set stays current.
    static void InitTableByStream(QuendraTable::TableStream& stream);
    // For tools: reads the file at a file-system path with InitTableByStream.
    static void LoadTableInEditor(const std::string& tablePath);

    // The game's log channel for InitTableByStream's error line; empty while logging is off.
    static void SetErrorLog(ErrorLog log);

    // The current table set, null before the first load.
    static std::shared_ptr<const QuendraTable::Table> CurrentTable() { return mTableInstance; }

#define QUENDRA_MANAGER_GETTERS(Suffix, name, Row, Key, Dict)                                           \
    static std::shared_ptr<const QuendraTable::TableDict<Key, QuendraTable::Tab_##Suffix>> Get##Suffix() { \
        const auto& table = mTableInstance;                                                              \
        if (!table) return nullptr;                                                                      \
        return {table, &table->Dict};                                                                    \
    }                                                                                                    \
    static std::shared_ptr<const QuendraTable::Tab_##Suffix> Get##Suffix##ByID(                          \
        QuendraTable::KeyParam<Key> key) {                                                               \
        const auto& table = mTableInstance;                                                              \
        if (!table) return nullptr;                                                                      \
        const auto* row = table->Dict.Find(key);                                                         \
        if (!row) return nullptr;                                                                        \
        return {table, row};                                                                             \
    }
    QUENDRA_TABLES(QUENDRA_MANAGER_GETTERS)
#undef QUENDRA_MANAGER_GETTERS

private:
    static inline std::shared_ptr<QuendraTable::Table> mTableInstance;
    static inline ErrorLog mErrorLog;
};

}  // namespace Quendra::Table
