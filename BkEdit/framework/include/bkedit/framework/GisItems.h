#pragma once
// Items and tables through the GIS object library.

#include <cstdint>
#include <string_view>

#include "platform/com/Ptr.h"

namespace bkedit {

// The field collection of a feature class's attribute table or of an INFO
// table. The table name is the path's last part after its folder, followed
// by ":" and the class ("LINE" is arc, "POLY" polygon, another word is the
// class name) or, for the class word "INFO", alone. Empty on any failure.
platform::com::Ptr<platform::com::IDispatch> OpenFeatureTable(std::string_view path, std::string_view classWord,
                                                              long windowHandle);

}  // namespace bkedit
