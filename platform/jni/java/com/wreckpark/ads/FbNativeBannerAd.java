// The "fb" network's native banner: its texts once loaded, its pictures in the media that arrive
// after the load.
package com.wreckpark.ads;

public class FbNativeBannerAd extends Ad {
    public FbNativeBannerAd(int handle, String placementId) {
        super(handle, placementId);
    }

    @Override
    protected AdNetwork network() {
        return AdNetwork.fb;
    }

    @Override
    protected boolean hasMedia() {
        return true;
    }
}
