#pragma once
#include <string>
#include <typeinfo>

namespace Quendra {

// "Quendra::UI::HomePageUI" for a type_info, through the compiler's demangler.
std::string FullTypeName(const std::type_info& type);
// The same without its namespaces: "HomePageUI".
std::string ShortTypeName(const std::type_info& type);

template <class T>
std::string FullTypeName() {
    return FullTypeName(typeid(T));
}
template <class T>
std::string ShortTypeName() {
    return ShortTypeName(typeid(T));
}

}  // namespace Quendra
