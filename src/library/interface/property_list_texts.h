#pragma once
// Text-valued fluid information of the property list: names, identifiers,
// folders and literature references of one component.
#include <string>

namespace valmeko {

// The text of item `code` (471..506) of component k, and whether it is a long
// text (FDIR, INCHI, the reference texts) that the list also keeps whole.
std::string FluidInfoText(int code, int k, bool& long_text);

}  // namespace valmeko
