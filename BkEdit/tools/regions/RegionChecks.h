#pragma once
// What the region and route forms share: the overlap test of a region
// subclass, a label's caption as a field's name and the input of the forms
// that read arcs.

#include <string>
#include <string_view>
#include <vector>

namespace bkedit {

struct BatchToolSpec;

// Whether the regions of a region class ("region.<subclass>") of a coverage
// overlap, read through the GIS object library: the regions' areas add up to
// more than the coverage's area, or (with more than one region) a polygon's
// boundary meets the boundaries of three or more regions. An empty coverage
// text gives false. Run-time errors of the library pass to the caller.
bool RegionsOverlap(const std::string& coverage, const std::string& regionClass, long windowHandle = 0);

// A label's caption as a field's name in a message: "&Out item:" -> "Out item".
std::string FieldName(const std::string& caption);

// The input of the forms that turn arcs into regions or routes: line
// coverages, browsed or dropped, whose relates the form keeps; the feature
// dataset is refreshed after a run.
void TakeLineCoveragesWithRelates(BatchToolSpec& spec);

}  // namespace bkedit
