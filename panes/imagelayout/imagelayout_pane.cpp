// The Image Layout pane's classes: the pane template and plug-in class under the pane's own names,
// on the pane's declaration.
#include "imagelayout_declaration.h"
#include "pane/plugin_template.h"
#include "platform/bundle.h"

class ImageLayoutPane_5E2A7C40_93B1_4F0D_A6C8_2D71B94E0F53 final : public WQPaneTemplate {
 public:
  static constexpr const WQPaneParameters& kParameters = kImageLayoutPaneDeclaration;
  ImageLayoutPane_5E2A7C40_93B1_4F0D_A6C8_2D71B94E0F53() : WQPaneTemplate(kParameters) {}

 protected:
  ~ImageLayoutPane_5E2A7C40_93B1_4F0D_A6C8_2D71B94E0F53() override = default;

 private:
  [[maybe_unused]] LayoutTableRow*& ImageLayoutTable = layoutTable_;
};

// The bundle's principal class.
class ImageLayoutPanePlugIn_5E2A7C40_93B1_4F0D_A6C8_2D71B94E0F53 final
    : public WQPanePlugIn<ImageLayoutPane_5E2A7C40_93B1_4F0D_A6C8_2D71B94E0F53> {
 protected:
  ~ImageLayoutPanePlugIn_5E2A7C40_93B1_4F0D_A6C8_2D71B94E0F53() override = default;
};

WQ_REGISTER_CLASS(ImageLayoutPanePlugIn_5E2A7C40_93B1_4F0D_A6C8_2D71B94E0F53)
// The pane class is known by name too, as every class of the bundle is.
WQ_REGISTER_CLASS(ImageLayoutPane_5E2A7C40_93B1_4F0D_A6C8_2D71B94E0F53)
