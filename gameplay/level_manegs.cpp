// The class-wide level index and its binding table (the scenario runner sets and prints it
// as LevelManegs.Levelindex).
#include "gameplay/level_manegs.h"

namespace wp {

const ClassInfo LevelManegs::info{"LevelManegs", {}, {WP_STATIC(Levelindex)}};

PerEngine<int> LevelManegs::Levelindex{0};

} // namespace wp
