// The "fb" network's interstitial: load, then show once.
package com.wreckpark.ads;

public class FbInterstitialAd extends Ad {
    private int shows;

    public FbInterstitialAd(int handle, String placementId) {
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
