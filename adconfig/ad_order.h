// The ad-order table: for each of four occasions, the ad networks to try, in order, as one entry
// per network token of the configuration's comma-separated order text.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace wp {

// One network of one order. Slots: 0 start interstitial, 1 in-game interstitial, 2 exit
// interstitial, 3 video.
struct AdOrderData {
    AdOrderData(int adOrder, std::string adOrderName, int adNumber)
        : AdOrder(adOrder), AdOrderName(std::move(adOrderName)), AdNumber(adNumber) {}

    int AdOrder;             // the slot, 0..3
    std::string AdOrderName; // the token exactly as it stood between two commas
    int AdNumber;            // the token's position in its order text, from 0
};

class AdOrderList {
public:
    std::vector<AdOrderData> ad_list; // entries of all slots; within a slot in token order

    // Appends one entry at the end.
    void add_Addata(int adOrder, std::string adOrderName, int adNumber);
};

class AdOrderHandler {
public:
    AdOrderList instance;

    // Appends one entry at the end of instance.ad_list.
    void add_data(int adOrder, std::string adOrderName, int adNumber);
};

} // namespace wp
