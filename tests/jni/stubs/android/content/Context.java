// A stand-in of the Android class of this name with only what the game's activity uses,
// so the activity compiles and runs off the device (tests/jni/activity_test.cpp).
package android.content;

import android.media.AudioManager;

public abstract class Context {
    public static final String VIBRATOR_SERVICE = "vibrator";
    public static final String AUDIO_SERVICE = "audio";
    private final AudioManager audio = new AudioManager();
    public Object getSystemService(String name) { return AUDIO_SERVICE.equals(name) ? audio : null; }
    public String getPackageName() { return ""; }
    public void startActivity(Intent intent) {}
}
