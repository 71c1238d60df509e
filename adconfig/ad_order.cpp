// The ad-order table's entries.
#include "adconfig/ad_order.h"

namespace wp {

// Entries go to the end of one shared list; the handler passes them on to its list, which builds
// each in place.
void AdOrderList::add_Addata(int adOrder, std::string adOrderName, int adNumber) {
    ad_list.emplace_back(adOrder, std::move(adOrderName), adNumber);
}

void AdOrderHandler::add_data(int adOrder, std::string adOrderName, int adNumber) {
    instance.add_Addata(adOrder, std::move(adOrderName), adNumber);
}

} // namespace wp
