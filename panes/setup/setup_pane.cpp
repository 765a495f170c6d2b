// The Setup pane bundle's two classes: the pane and plug-in templates on the pane's declaration,
// under the names the print dialog knows them by.
#include "pane/plugin_template.h"
#include "platform/bundle.h"
#include "setup_declaration.h"

using SetupPane_5E2A7C40_93B1_4F0D_A6C8_2D71B94E0F53 = WQPane<kSetupPaneDeclaration>;
using SetupPanePlugIn_5E2A7C40_93B1_4F0D_A6C8_2D71B94E0F53 =
    WQPanePlugIn<SetupPane_5E2A7C40_93B1_4F0D_A6C8_2D71B94E0F53>;

WQ_REGISTER_CLASS(SetupPanePlugIn_5E2A7C40_93B1_4F0D_A6C8_2D71B94E0F53)
// The pane class is known by name too, as every class of the bundle is.
WQ_REGISTER_CLASS(SetupPane_5E2A7C40_93B1_4F0D_A6C8_2D71B94E0F53)
