#pragma once
// The label printers' own libraries and document objects (Argox, TSC, LabelView, Brother b-PAC):
// desktop components that this platform does not have. The label output calls them through this
// layer, by function or method name with its values in order, exactly as the library binds them; a
// station that has one sets it, and tests record the calls.
#include <string>
#include <vector>

namespace hd::device {

struct LabelCall {
    std::string function;           // "A_Prn_Barcode", "setup", "LabelFields.Item.Value" …
    std::vector<std::string> args;  // the values as passed, numbers written out
    friend bool operator==(const LabelCall&, const LabelCall&) = default;
};

class LabelLibrary {
public:
    virtual ~LabelLibrary() = default;
    virtual void call(const LabelCall& c) = 0;
};

// The library of a label driver ("Argox", "TSC", "LabelView", "b-PAC"); nullptr when the station
// has none bound, which is always so until one is set.
LabelLibrary* labelLibrary(const std::string& name);
void setLabelLibrary(const std::string& name, LabelLibrary* library);

}  // namespace hd::device
