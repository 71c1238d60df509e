// Wipes the whole progress store when its scene starts, if the scene asks for it.
// Depends on the progress store.
#pragma once

#include "platform/component.h"

namespace wp {

class DeleteAllData : public Component {
    WP_COMPONENT(DeleteAllData)
public:
    bool isDeleteData = false; // scene data: every start of the scene deletes every key

    void start() override;
};

} // namespace wp
