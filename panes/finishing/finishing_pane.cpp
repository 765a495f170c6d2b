// The Finishing pane's classes: the pane template and plug-in class under the pane's own names,
// on the pane's declaration.
#include "finishing_declaration.h"
#include "pane/plugin_template.h"
#include "platform/bundle.h"

class FinishingPane_5E2A7C40_93B1_4F0D_A6C8_2D71B94E0F53 final : public WQPaneTemplate {
 public:
  static constexpr const WQPaneParameters& kParameters = kFinishingPaneDeclaration;
  FinishingPane_5E2A7C40_93B1_4F0D_A6C8_2D71B94E0F53() : WQPaneTemplate(kParameters) {}

 protected:
  ~FinishingPane_5E2A7C40_93B1_4F0D_A6C8_2D71B94E0F53() override = default;

 private:
  [[maybe_unused]] LayoutTableRow*& FinishingTable = layoutTable_;
};

// The bundle's principal class.
class FinishingPanePlugIn_5E2A7C40_93B1_4F0D_A6C8_2D71B94E0F53 final
    : public WQPanePlugIn<FinishingPane_5E2A7C40_93B1_4F0D_A6C8_2D71B94E0F53> {
 protected:
  ~FinishingPanePlugIn_5E2A7C40_93B1_4F0D_A6C8_2D71B94E0F53() override = default;
};

WQ_REGISTER_CLASS(FinishingPanePlugIn_5E2A7C40_93B1_4F0D_A6C8_2D71B94E0F53)
// The pane class is known by name too, as every class of the bundle is.
WQ_REGISTER_CLASS(FinishingPane_5E2A7C40_93B1_4F0D_A6C8_2D71B94E0F53)
