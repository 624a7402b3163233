/*
 * Turns the tagged fields of a table row into the members of its row class. A reader bounded to
 * one row comes in, and each method loops on ReadTag until it returns false, switching on the
 * whole tag to pick both the member and the read that fits its type. The case constants here, the
 * members in the header and the schema's field list describe one layout, so a change to any of
 * them has to be made in all three.
 */
#include "tables/TableRows.h"

namespace QuendraTable {

// Each row compares the full tag: a known index written with another type is skipped by its type.

void EventLevelRow::Deserialize(TableReader& reader) {
    // The high half of each case is the type and the low half the field index: 0x0002 is Int32, so
    // 0x00020001 is an Int32 at index 1.
    std::uint32_t tag = 0;
    while (reader.ReadTag(tag)) {
        switch (tag) {
            case 0x00020000: reader.ReadInt32(Id); break;
            case 0x00020001: reader.ReadInt32(Difficulty); break;
            case 0x00020002: reader.ReadInt32(TargetScore); break;
            // Skipping must move past the value as well as the tag, or the next ReadTag would take
            // value bytes for a tag.
            default: reader.SkipFiled(tag); break;
        }
    }
}

void StageWeightRow::Deserialize(TableReader& reader) {
    std::uint32_t tag = 0;
    while (reader.ReadTag(tag)) {
        switch (tag) {
            case 0x00020000: reader.ReadInt32(Id); break;
            // 0x66 is 102, a list (100) of Int32 (2). Each tag brings one element, so three ids
            // arrive as three 0x00660001 tags and three passes of the loop. The elements are
            // appended, which relies on the row starting empty; ReadStruct resets it first.
            case 0x00660001: reader.ReadInt32(ConfigIds); break;
            case 0x00660002: reader.ReadInt32(ConfigWeights); break;
            case 0x00660003: reader.ReadInt32(PoolRange); break;
            default: reader.SkipFiled(tag); break;
        }
    }
}

void Tab_GenStageConfig::Deserialize(TableReader& reader) {
    std::uint32_t tag = 0;
    while (reader.ReadTag(tag)) {
        switch (tag) {
            case 0x00020000: reader.ReadInt32(Id); break;
            case 0x00020001: reader.ReadInt32(NumCount); break;
            case 0x00020002: reader.ReadInt32(StartPair); break;
            case 0x00020003: reader.ReadInt32(LightWeight); break;
            case 0x00020004: reader.ReadInt32(Left); break;
            case 0x00020005: reader.ReadInt32(Variance); break;
            default: reader.SkipFiled(tag); break;
        }
    }
}

void Tab_GenStageRandomPool::Deserialize(TableReader& reader) {
    std::uint32_t tag = 0;
    while (reader.ReadTag(tag)) {
        switch (tag) {
            case 0x00020000: reader.ReadInt32(Id); break;
            case 0x00660001: reader.ReadInt32(LevelData); break;
            default: reader.SkipFiled(tag); break;
        }
    }
}

void Tab_I18n::Deserialize(TableReader& reader) {
    std::uint32_t tag = 0;
    while (reader.ReadTag(tag)) {
        switch (tag) {
            case 0x00080000: reader.ReadString(Id); break;
            case 0x00080001: reader.ReadString(En); break;
            case 0x00080002: reader.ReadString(Cn); break;
            case 0x00080003: reader.ReadString(Tw); break;
            case 0x00080004: reader.ReadString(De); break;
            case 0x00080005: reader.ReadString(Fr); break;
            case 0x00080006: reader.ReadString(It); break;
            case 0x00080007: reader.ReadString(Ja); break;
            case 0x00080008: reader.ReadString(Ko); break;
            case 0x00080009: reader.ReadString(Es); break;
            // The index is hexadecimal, so the eleventh column, index 10, ends in 0x000A.
            case 0x0008000A: reader.ReadString(Pt); break;
            default: reader.SkipFiled(tag); break;
        }
    }
}

void Tab_Abtest::Deserialize(TableReader& reader) {
    std::uint32_t tag = 0;
    while (reader.ReadTag(tag)) {
        switch (tag) {
            case 0x00080000: reader.ReadString(ABTestName); break;
            case 0x00020001: reader.ReadInt32(GroupNum); break;
            case 0x00660002: reader.ReadInt32(GroupRate); break;
            case 0x00080003: reader.ReadString(Salt); break;
            case 0x00080004: reader.ReadString(StartTime); break;
            case 0x00080005: reader.ReadString(EndTime); break;
            case 0x00080006: reader.ReadString(Platform); break;
            case 0x00020007: reader.ReadInt32(ImmediateClose); break;
            case 0x00020008: reader.ReadInt32(PersistTime); break;
            default: reader.SkipFiled(tag); break;
        }
    }
}

}  // namespace QuendraTable
