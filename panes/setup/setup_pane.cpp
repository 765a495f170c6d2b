// The Setup pane's classes: the pane template and plug-in class under the pane's own names,
// on the pane's declaration.
#include "pane/plugin_template.h"
#include "platform/bundle.h"
#include "setup_declaration.h"

class SetupPane_5E2A7C40_93B1_4F0D_A6C8_2D71B94E0F53 final : public WQPaneTemplate {
 public:
  static constexpr const WQPaneParameters& kParameters = kSetupPaneDeclaration;
  SetupPane_5E2A7C40_93B1_4F0D_A6C8_2D71B94E0F53() : WQPaneTemplate(kParameters) {}

 protected:
  ~SetupPane_5E2A7C40_93B1_4F0D_A6C8_2D71B94E0F53() override = default;

 private:
  [[maybe_unused]] LayoutTableRow*& SetupTable = layoutTable_;
};

// The bundle's principal class.
class SetupPanePlugIn_5E2A7C40_93B1_4F0D_A6C8_2D71B94E0F53 final
    : public WQPanePlugIn<SetupPane_5E2A7C40_93B1_4F0D_A6C8_2D71B94E0F53> {
 protected:
  ~SetupPanePlugIn_5E2A7C40_93B1_4F0D_A6C8_2D71B94E0F53() override = default;
};

WQ_REGISTER_CLASS(SetupPanePlugIn_5E2A7C40_93B1_4F0D_A6C8_2D71B94E0F53)
// The pane class is known by name too, as every class of the bundle is.
WQ_REGISTER_CLASS(SetupPane_5E2A7C40_93B1_4F0D_A6C8_2D71B94E0F53)
