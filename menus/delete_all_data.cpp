// The progress wipe of a scene start.
// Depends on the progress store.
#include "menus/delete_all_data.h"

#include "platform/engine.h"
#include "platform/store.h"

namespace wp {

const ClassInfo DeleteAllData::info{"DeleteAllData", {}, {WP_FIELD(isDeleteData)}};

void DeleteAllData::start() {
    if (isDeleteData)
        engine().store().deleteAll();
}

} // namespace wp
