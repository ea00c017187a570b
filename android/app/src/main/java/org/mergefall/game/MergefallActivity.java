package org.mergefall.game;

import android.content.Context;
import android.content.Intent;
import android.graphics.Insets;
import android.media.AudioManager;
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
 * thread the ad network calls back on. The natives are registered by the game's library
 * when it loads (JNI_OnLoad), before onCreate, and stay for the life of the process.
 *
 * No ad network or analytics service is linked in this repository: AdNetwork and Analytics
 * are the places to plug them in. Without one, rewarded videos report "no ad",
 * interstitials close at once and analytics events go to the system log.
 */
public class MergefallActivity extends SDLActivity {
    private static final String TAG = "mergefall";

    /** Hands a message to the game's bridge; delivered on the game thread in its next frame. */
    static native void nativeMessage(String name, String text);
    /** Reports the insets of the game's surface, in pixels. */
    static native void nativeSafeArea(int top, int right, int bottom, int left);

    /**
     * What an ad network must provide. Calls come on the UI thread. An ad that cannot be
     * shown throws or answers at once; the game ends one that has no answer in 60 s.
     */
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

    private volatile AdNetwork ads = new AdNetwork() {
        @Override public void showBanner(boolean show) {}
        @Override public void showRect(boolean show) {}
        @Override public void showInterstitial(MergefallActivity activity) {
            activity.send("InterstitialAd_Closed");
        }
        @Override public void showRewardedVideo(MergefallActivity activity) {
            activity.send("ErrorCallback_RewardAd");
        }
    };

    private volatile Analytics analytics = new Analytics() {
        @Override public void flurry(String eventName, String paramsJson) {
            Log.i(TAG, "flurry " + eventName + " " + paramsJson);
        }
        @Override public void tenjin(String eventName, int value) {
            Log.i(TAG, "tenjin " + eventName + " " + value);
        }
    };

    // Music pauses while another app (a call, a navigation voice) has the audio focus.
    private final AudioManager.OnAudioFocusChangeListener audioFocus = change -> {
        if (change == AudioManager.AUDIOFOCUS_GAIN) {
            send("AudioFocus_Gained");
        } else if (change == AudioManager.AUDIOFOCUS_LOSS
                || change == AudioManager.AUDIOFOCUS_LOSS_TRANSIENT
                || change == AudioManager.AUDIOFOCUS_LOSS_TRANSIENT_CAN_DUCK) {
            send("AudioFocus_Lost");
        }
    };

    @Override
    protected String[] getLibraries() {
        return new String[] {"SDL2", "SDL2_image", "SDL2_ttf", "box2d", "main"};
    }

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);
        hideSystemBars();
        // Measured on the view the game draws in, so what covers it (notch, rounded
        // corners, status and navigation bars) is what the game keeps clear of.
        View surface = getContentView();
        if (surface != null) {
            surface.setOnApplyWindowInsetsListener((View v, WindowInsets insets) -> {
                int[] safe = safeInsets(insets);
                nativeSafeArea(safe[0], safe[1], safe[2], safe[3]);
                return v.onApplyWindowInsets(insets);
            });
        }
    }

    @Override
    protected void onResume() {
        super.onResume();
        requestAudioFocus();
    }

    @Override
    protected void onDestroy() {
        AudioManager audio = (AudioManager) getSystemService(Context.AUDIO_SERVICE);
        if (audio != null) audio.abandonAudioFocus(audioFocus);
        super.onDestroy();
    }

    @Override
    public void onWindowFocusChanged(boolean hasFocus) {
        super.onWindowFocusChanged(hasFocus);
        // The bars come back over a swipe or a dialog; immersive again once the game has
        // the focus.
        if (hasFocus) hideSystemBars();
    }

    /** Top, right, bottom, left: the system bars and the display cutout, whichever is more. */
    static int[] safeInsets(WindowInsets insets) {
        if (Build.VERSION.SDK_INT >= 30) {
            Insets i = insets.getInsets(WindowInsets.Type.systemBars() | WindowInsets.Type.displayCutout());
            return new int[] {i.top, i.right, i.bottom, i.left};
        }
        int top = insets.getSystemWindowInsetTop(), right = insets.getSystemWindowInsetRight();
        int bottom = insets.getSystemWindowInsetBottom(), left = insets.getSystemWindowInsetLeft();
        if (Build.VERSION.SDK_INT >= 28) {
            DisplayCutout cutout = insets.getDisplayCutout();
            if (cutout != null) {
                top = Math.max(top, cutout.getSafeInsetTop());
                right = Math.max(right, cutout.getSafeInsetRight());
                bottom = Math.max(bottom, cutout.getSafeInsetBottom());
                left = Math.max(left, cutout.getSafeInsetLeft());
            }
        }
        return new int[] {top, right, bottom, left};
    }

    private void hideSystemBars() {
        View decor = getWindow().getDecorView();
        decor.setSystemUiVisibility(View.SYSTEM_UI_FLAG_IMMERSIVE_STICKY
                | View.SYSTEM_UI_FLAG_FULLSCREEN
                | View.SYSTEM_UI_FLAG_HIDE_NAVIGATION
                | View.SYSTEM_UI_FLAG_LAYOUT_STABLE
                | View.SYSTEM_UI_FLAG_LAYOUT_FULLSCREEN
                | View.SYSTEM_UI_FLAG_LAYOUT_HIDE_NAVIGATION);
    }

    private void requestAudioFocus() {
        AudioManager audio = (AudioManager) getSystemService(Context.AUDIO_SERVICE);
        if (audio == null) return;
        int got = audio.requestAudioFocus(audioFocus, AudioManager.STREAM_MUSIC,
                AudioManager.AUDIOFOCUS_GAIN);
        send(got == AudioManager.AUDIOFOCUS_REQUEST_GRANTED ? "AudioFocus_Gained" : "AudioFocus_Lost");
    }

    /** For an ad network's callbacks: the message names the game's bridge takes. */
    public void send(String message) {
        nativeMessage(message, "");
    }

    public void setAdNetwork(AdNetwork network) { ads = network; }
    public void setAnalytics(Analytics service) { analytics = service; }

    /** Runs `call` on the UI thread; if it throws, the game hears `outcome` at once. */
    private void onUiThread(String what, Runnable call, String outcome) {
        runOnUiThread(() -> {
            try {
                call.run();
            } catch (RuntimeException | LinkageError failed) {
                Log.w(TAG, what + " failed", failed);
                if (outcome != null) send(outcome);
            }
        });
    }

    // --- called by the game -------------------------------------------------------------

    public void showBannerAd(boolean show) { onUiThread("banner", () -> ads.showBanner(show), null); }
    public void showRectAd(boolean show) { onUiThread("rect ad", () -> ads.showRect(show), null); }
    public void showInterstitialAd() {
        onUiThread("interstitial", () -> ads.showInterstitial(this), "InterstitialAd_Closed");
    }
    public void showRewardedVideoAd() {
        onUiThread("rewarded video", () -> ads.showRewardedVideo(this), "ErrorCallback_RewardAd");
    }

    /** Back at the game's menu: Android expects the app to go to the background. */
    public void moveToBackground() {
        runOnUiThread(() -> moveTaskToBack(true));
    }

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
