/*
 * Describes each row layout as a compile-time tuple of fields, each holding a name, an index and a
 * pointer to the member. The wire type is not stored: TagOf derives it from the member's C++ type
 * and joins it with the index. Callers go through ForEachField, which hands over the fields one by
 * one for use with a row object.
 */
#pragma once
// Field names and tags of the row layouts, for code that writes, prints or checks rows (the table
// tool, tests). The rows read themselves without this; tests keep both in step.
#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "tables/TableRows.h"

namespace QuendraTable {

// The member pointer is bound to no object; a caller reaches the value with row.*field.member. M
// is part of the type, so fields of different kinds are different types and have to be kept in a
// tuple, not an array.
template <class Row, class M>
struct Field {
    const char* name;
    std::uint16_t index;
    M Row::*member;
    using Member = M;
};

// Maps int32 to 2, string to 8 and a list of int32 to 102.
template <class M>
constexpr std::uint16_t FieldTypeOf() {
    if constexpr (std::is_same_v<M, std::int32_t>) return static_cast<std::uint16_t>(FieldType::Int32);
    else if constexpr (std::is_same_v<M, std::string>) return static_cast<std::uint16_t>(FieldType::String);
    else {
        // The condition depends on M, so it stops the build just when a field of some other type
        // is used. A new field type needs a branch here and a matching case in the row's
        // Deserialize.
        static_assert(std::is_same_v<M, std::vector<std::int32_t>>, "row fields are int32, string or int32 lists");
        return ListOf(FieldType::Int32);
    }
}

// GroupRate, an int32 list at index 2, gives type 102 (0x66) and so the tag 0x00660002.
template <class Row, class M>
constexpr std::uint32_t TagOf(const Field<Row, M>& field) {
    return MakeTag(FieldTypeOf<M>(), field.index);
}

// Declared without a body, so using a row class that has no specialization fails to compile.
template <class Row>
struct Schema;

template <>
struct Schema<EventLevelRow> {
    using R = EventLevelRow;
    // Tuple order is the order ForEachField visits; the index given in each entry, not its place
    // in the tuple, goes into the tag.
    static constexpr auto fields = std::make_tuple(Field<R, std::int32_t>{"Id", 0, &R::Id},
                                                   Field<R, std::int32_t>{"Difficulty", 1, &R::Difficulty},
                                                   Field<R, std::int32_t>{"TargetScore", 2, &R::TargetScore});
};

template <>
struct Schema<StageWeightRow> {
    using R = StageWeightRow;
    using L = std::vector<std::int32_t>;
    static constexpr auto fields = std::make_tuple(Field<R, std::int32_t>{"Id", 0, &R::Id},
                                                   Field<R, L>{"ConfigIds", 1, &R::ConfigIds},
                                                   Field<R, L>{"ConfigWeights", 2, &R::ConfigWeights},
                                                   Field<R, L>{"PoolRange", 3, &R::PoolRange});
};

template <>
struct Schema<Tab_GenStageConfig> {
    using R = Tab_GenStageConfig;
    static constexpr auto fields = std::make_tuple(
        Field<R, std::int32_t>{"Id", 0, &R::Id}, Field<R, std::int32_t>{"NumCount", 1, &R::NumCount},
        Field<R, std::int32_t>{"StartPair", 2, &R::StartPair}, Field<R, std::int32_t>{"LightWeight", 3, &R::LightWeight},
        Field<R, std::int32_t>{"Left", 4, &R::Left}, Field<R, std::int32_t>{"Variance", 5, &R::Variance});
};

template <>
struct Schema<Tab_GenStageRandomPool> {
    using R = Tab_GenStageRandomPool;
    static constexpr auto fields = std::make_tuple(Field<R, std::int32_t>{"Id", 0, &R::Id},
                                                   Field<R, std::vector<std::int32_t>>{"LevelData", 1, &R::LevelData});
};

template <>
struct Schema<Tab_I18n> {
    using R = Tab_I18n;
    using S = std::string;
    static constexpr auto fields = std::make_tuple(
        Field<R, S>{"Id", 0, &R::Id}, Field<R, S>{"En", 1, &R::En}, Field<R, S>{"Cn", 2, &R::Cn},
        Field<R, S>{"Tw", 3, &R::Tw}, Field<R, S>{"De", 4, &R::De}, Field<R, S>{"Fr", 5, &R::Fr},
        Field<R, S>{"It", 6, &R::It}, Field<R, S>{"Ja", 7, &R::Ja}, Field<R, S>{"Ko", 8, &R::Ko},
        Field<R, S>{"Es", 9, &R::Es}, Field<R, S>{"Pt", 10, &R::Pt});
};

template <>
struct Schema<Tab_Abtest> {
    using R = Tab_Abtest;
    using S = std::string;
    static constexpr auto fields = std::make_tuple(
        Field<R, S>{"ABTestName", 0, &R::ABTestName}, Field<R, std::int32_t>{"GroupNum", 1, &R::GroupNum},
        Field<R, std::vector<std::int32_t>>{"GroupRate", 2, &R::GroupRate}, Field<R, S>{"Salt", 3, &R::Salt},
        Field<R, S>{"StartTime", 4, &R::StartTime}, Field<R, S>{"EndTime", 5, &R::EndTime},
        Field<R, S>{"Platform", 6, &R::Platform}, Field<R, std::int32_t>{"ImmediateClose", 7, &R::ImmediateClose},
        Field<R, std::int32_t>{"PersistTime", 8, &R::PersistTime});
};

// Calls fn(field) for every field of the row layout, in declared order.
template <class Row, class Fn>
void ForEachField(Fn&& fn) {
    // The comma fold runs left to right, which keeps the tuple's order. fn is called once per
    // field with differing field types, so it has to be generic, such as a lambda taking const
    // auto&.
    std::apply([&fn](const auto&... field) { (fn(field), ...); }, Schema<Row>::fields);
}

}  // namespace QuendraTable
