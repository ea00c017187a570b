package org.mergefall.game;

import android.content.Context;
import android.content.Intent;
import android.net.Uri;
import android.os.Build;
import android.os.Bundle;
import android.os.VibrationEffect;
import android.os.Vibrator;
import android.util.Log;
import android.view.DisplayCutout;
import android.view.View;
import android.view.WindowInsets;
import android.widget.Toast;
import java.util.Locale;
import org.libsdl.app.SDLActivity;

/**
 * The game's host activity on the phone. The game calls these methods by name through JNI
 * with fixed argument lists; outcomes of ads go back through nativeMessage, from whichever
 * thread the ad network calls back on.
 *
 * No ad network or analytics service is linked in this repository: AdNetwork and Analytics
 * are the places to plug them in. Without one, rewarded videos report "no ad" and analytics
 * events go to the system log.
 */
public class MergefallActivity extends SDLActivity {
    private static final String TAG = "mergefall";

    /** Hands a message to the game's bridge; delivered on the game thread in its next frame. */
    static native void nativeMessage(String name, String text);
    /** Reports the screen's safe-area insets, in pixels. */
    static native void nativeSafeArea(int top, int bottom);

    /** What an ad network must provide. Each call may come from any thread. */
    public interface AdNetwork {
        void showBanner(boolean show);
        void showRect(boolean show);
        /** Calls back InterstitialAd_Closed when the ad is closed. */
        void showInterstitial(MergefallActivity activity);
        /** Calls back exactly one of SuccessCallback_RewardAd, FailCallback_RewardAd, ErrorCallback_RewardAd. */
        void showRewardedVideo(MergefallActivity activity);
    }

    public interface Analytics {
        void flurry(String eventName, String paramsJson);
        void tenjin(String eventName, int value);
    }

    private AdNetwork ads = new AdNetwork() {
        @Override public void showBanner(boolean show) {}
        @Override public void showRect(boolean show) {}
        @Override public void showInterstitial(MergefallActivity activity) {}
        @Override public void showRewardedVideo(MergefallActivity activity) {
            activity.send("ErrorCallback_RewardAd");
        }
    };

    private Analytics analytics = new Analytics() {
        @Override public void flurry(String eventName, String paramsJson) {
            Log.i(TAG, "flurry " + eventName + " " + paramsJson);
        }
        @Override public void tenjin(String eventName, int value) {
            Log.i(TAG, "tenjin " + eventName + " " + value);
        }
    };

    @Override
    protected String[] getLibraries() {
        return new String[] {"SDL2", "SDL2_image", "SDL2_ttf", "box2d", "main"};
    }

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);
        getWindow().getDecorView().setOnApplyWindowInsetsListener((View v, WindowInsets insets) -> {
            int top = 0, bottom = 0;
            if (Build.VERSION.SDK_INT >= 28) {
                DisplayCutout cutout = insets.getDisplayCutout();
                if (cutout != null) {
                    top = cutout.getSafeInsetTop();
                    bottom = cutout.getSafeInsetBottom();
                }
            }
            nativeSafeArea(top, bottom);
            return v.onApplyWindowInsets(insets);
        });
    }

    /** For an ad network's callbacks: the message names the game's bridge takes. */
    public void send(String message) {
        nativeMessage(message, "");
    }

    public void setAdNetwork(AdNetwork network) { ads = network; }
    public void setAnalytics(Analytics service) { analytics = service; }

    // --- called by the game -------------------------------------------------------------

    public void showBannerAd(boolean show) { ads.showBanner(show); }
    public void showRectAd(boolean show) { ads.showRect(show); }
    public void showInterstitialAd() { ads.showInterstitial(this); }
    public void showRewardedVideoAd() { ads.showRewardedVideo(this); }

    public void ShowRateApp() {
        runOnUiThread(() -> {
            Intent open = new Intent(Intent.ACTION_VIEW, Uri.parse("market://details?id=" + getPackageName()));
            try {
                startActivity(open);
            } catch (RuntimeException noStore) {
                Log.w(TAG, "no app store to rate in", noStore);
            }
        });
    }

    public void showTips(String msg) {
        runOnUiThread(() -> Toast.makeText(this, msg, Toast.LENGTH_SHORT).show());
    }

    public void Vibrate(boolean isLong) {
        Vibrator v = (Vibrator) getSystemService(Context.VIBRATOR_SERVICE);
        if (v == null || !v.hasVibrator()) return;
        long ms = isLong ? 400 : 40;
        if (Build.VERSION.SDK_INT >= 26) {
            v.vibrate(VibrationEffect.createOneShot(ms, VibrationEffect.DEFAULT_AMPLITUDE));
        } else {
            v.vibrate(ms);
        }
    }

    public boolean isEnglish() {
        return "en".equals(Locale.getDefault().getLanguage());
    }

    public void postFlurry(String eventName, String params) { analytics.flurry(eventName, params); }
    public void postTenjin(String eventName, int value) { analytics.tenjin(eventName, value); }
}
