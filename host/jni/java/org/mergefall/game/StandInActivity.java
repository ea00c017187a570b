package org.mergefall.game;

import java.util.ArrayDeque;
import java.util.ArrayList;
import java.util.List;

/**
 * The host activity as the desktop JVM runs it. It has every method the game calls on the
 * phone's activity, with the same argument lists, writes each call down, and sends the
 * activity's messages back from threads of its own, as an ad network's callbacks arrive.
 */
public class StandInActivity {
    /** Hands a message to the game; it is delivered on the game thread in its next frame. */
    static native void nativeMessage(String name, String text);
    /** Reports the insets of the game's surface, in pixels. */
    static native void nativeSafeArea(int top, int right, int bottom, int left);

    // The newest calls only: a long desktop session never reads them.
    private static final int KEPT_CALLS = 50_000;
    private final ArrayDeque<String> calls = new ArrayDeque<>();
    private volatile boolean english;
    private volatile String throwIn = "";

    public StandInActivity(boolean english) {
        this.english = english;
    }

    public void showBannerAd(boolean show) { record("showBannerAd", show); }
    public void showRectAd(boolean show) { record("showRectAd", show); }
    public void showInterstitialAd() { record("showInterstitialAd"); }
    public void showRewardedVideoAd() { record("showRewardedVideoAd"); }
    public void ShowRateApp() { record("ShowRateApp"); }
    public void moveToBackground() { record("moveToBackground"); }
    public void showTips(String msg) { record("showTips", msg); }
    public void Vibrate(boolean isLong) { record("Vibrate", isLong); }

    public boolean isEnglish() {
        record("isEnglish");
        return english;
    }

    public void postFlurry(String eventName, String params) { record("postFlurry", eventName, params); }
    public void postTenjin(String eventName, int value) { record("postTenjin", eventName, value); }

    // --- what the desktop and its tests control ------------------------------------------

    public void setEnglish(boolean english) { this.english = english; }

    /** As a phone reports a notch and its bars, from a thread of our own. */
    public void reportSafeArea(int top, int right, int bottom, int left) throws InterruptedException {
        Thread th = new Thread(() -> nativeSafeArea(top, right, bottom, left), "insets");
        th.start();
        th.join();
    }

    /** The next call of `method` throws, as a failing ad SDK would. */
    public void throwOnNextCall(String method) { throwIn = method; }

    /** Every call so far, one line each: the method, then its arguments, tab-separated. */
    public synchronized String takeCalls() {
        String out = String.join("\n", calls);
        calls.clear();
        return out;
    }

    /**
     * Sends `name` from `threads` threads of our own, `each` times per thread, all started
     * together; returns once every one has been handed over.
     */
    public void sendFromThreads(String name, int threads, int each) throws InterruptedException {
        List<Thread> started = new ArrayList<>();
        for (int t = 0; t < threads; t++) {
            Thread th = new Thread(() -> {
                for (int i = 0; i < each; i++) nativeMessage(name, "");
            }, "ad-callback-" + t);
            th.start();
            started.add(th);
        }
        for (Thread th : started) th.join();
    }

    private void record(String method, Object... args) {
        if (method.equals(throwIn)) {
            throwIn = "";
            throw new IllegalStateException("stand-in asked to fail in " + method);
        }
        StringBuilder line = new StringBuilder(method);
        for (Object a : args) line.append('\t').append(a);
        synchronized (this) {
            if (calls.size() == KEPT_CALLS) calls.removeFirst();
            calls.addLast(line.toString());
        }
    }
}
