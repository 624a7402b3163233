/*
 * Loads a table file from a bundle or from disk into the shared current table set. Both routes
 * wrap the bytes in a TableStream and meet in InitTableByStream, which installs a fresh set, fills
 * it and passes errors on. The bundle route writes an error line of its own, because the optional
 * error log may be empty.
 */
#include "tables/TableManager.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "platform/bundle/BundleManager.h"
#include "platform/engine/Log.h"

namespace Quendra::Table {

void TableManager::SetErrorLog(ErrorLog log) { mErrorLog = std::move(log); }

void TableManager::InitTableByStream(QuendraTable::TableStream& stream) {
    stream.SetPosition(0);
    QuendraTable::TableReader reader(stream);
    // Current before it is filled: after an error the tables read so far answer lookups.
    mTableInstance = std::make_shared<QuendraTable::Table>();
    try {
        mTableInstance->Deserialize(reader);
    } catch (const std::exception& e) {
        if (mErrorLog) mErrorLog(std::string(kLoadErrorLine) + e.what());
        // Raised again even without a log, so LoadTableFromBundle does not reach tableLoaded after
        // a failed read.
        throw;
    }
}

void TableManager::LoadTableInEditor(const std::string& tablePath) {
    std::vector<std::uint8_t> bytes;
    {
        std::ifstream file(tablePath, std::ios::binary);
        if (!file) throw std::runtime_error("cannot open table file " + tablePath);
        // Stream buffer iterators take every byte as it is; formatted ones would skip whitespace
        // values and shift the binary data.
        bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    QuendraTable::TableStream stream(std::move(bytes));
    InitTableByStream(stream);
}

void TableManager::LoadTableFromBundle(const std::string& tablePath, TableLoaded tableLoaded) {
    // The callback holds its own copy of the path, since the caller's string may be gone when it
    // runs.
    bundle::BundleManager::Instance().LoadAsync(
        tablePath, bundle::AssetKind::Bytes,
        [tablePath, tableLoaded = std::move(tableLoaded)](bundle::AssetPtr asset, const std::string& error) {
            // The cast gives null both for a missing asset and for one of another kind, so one
            // test covers both.
            auto bytes = std::dynamic_pointer_cast<bundle::BytesAsset>(asset);
            if (!bytes) {
                engine::LogError(kLoadErrorLine, error.empty() ? "no table asset" : error, " (", tablePath, ")");
                return;
            }
            {
                // The local pointer keeps the asset's bytes alive until the read is over.
                QuendraTable::TableStream stream(bytes->bytes.data(), bytes->bytes.size());
                try {
                    InitTableByStream(stream);
                } catch (const std::exception& e) {
                    engine::LogError(kLoadErrorLine, e.what(), " (", tablePath, ")");
                    throw;
                }
            }
            if (tableLoaded) tableLoaded();
        });
}

}  // namespace Quendra::Table
