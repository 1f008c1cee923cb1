/*
 * Registers the menu components under literal names that scenes refer to, so a changed string no
 * longer matches existing scenes.
 */
#include "kits/menu/MenuTypes.h"

#include "kits/menu/BlurManager.h"
#include "kits/menu/MenuPanelManager.h"
#include "kits/menu/ModalWindowManager.h"

namespace kits {

void registerMenuTypes(engine::TypeRegistry& types) {
    types.add<BlurManager>("BlurManager");
    types.add<ModalWindowManager>("ModalWindowManager");
    types.add<MenuPanelManager>("MenuPanelManager");
}

}  // namespace kits
