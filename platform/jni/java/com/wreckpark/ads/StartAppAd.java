// The "StartApp" network's interstitial in automatic mode.
package com.wreckpark.ads;

public class StartAppAd extends Ad {
    private int shows;

    public StartAppAd(int handle) {
        super(handle, FillRule.startApp);
    }

    @Override
    protected AdNetwork network() {
        return AdNetwork.startApp;
    }

    public void showAd() {
        ++shows;
    }

    public int shows() {
        return shows;
    }
}
