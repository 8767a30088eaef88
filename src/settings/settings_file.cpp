#include "settings/settings_file.h"

namespace settings {

void ReadSettings(FormState& /*S*/, Toolkit& /*tk*/) {}

void PlacementCheck(Toolkit& tk) {
    const double top = tk.windowTop();
    const double left = tk.windowLeft();
    if (top < 0 || left < 0) {
        tk.setWindowTop(0);
        tk.setWindowLeft(0);
    }
}

void SaveSettings(FormState& /*S*/, Toolkit& /*tk*/) {}

}  // namespace settings
