package org.mergefall.game;

/** For the activity's test: an ad network whose every show throws, as a broken SDK does. */
public class FailingAds implements MergefallActivity.AdNetwork {
    @Override public void showBanner(boolean show) { throw new IllegalStateException("no banner"); }
    @Override public void showRect(boolean show) { throw new IllegalStateException("no rect"); }
    @Override public void showInterstitial(MergefallActivity activity) {
        throw new IllegalStateException("no interstitial");
    }
    @Override public void showRewardedVideo(MergefallActivity activity) {
        throw new NoSuchMethodError("an SDK built against another version");
    }
}
