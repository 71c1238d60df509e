// The "fb" network's rewarded video: load, then show once; the reward is validated when it closes.
package com.wreckpark.ads;

public class FbRewardedVideoAd extends Ad {
    private int shows;

    public FbRewardedVideoAd(int handle, String placementId) {
        super(handle, placementId);
    }

    @Override
    protected AdNetwork network() {
        return AdNetwork.fb;
    }

    // The game puts the ad on screen; the SDK would open its own activity here.
    public void show() {
        ++shows;
    }

    public int shows() {
        return shows;
    }
}
