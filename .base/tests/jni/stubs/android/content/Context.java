// A stand-in of the Android class of this name with only what the game's activity uses,
// so the activity compiles off the device. Nothing here runs.
package android.content;
public abstract class Context {
    public static final String VIBRATOR_SERVICE = "vibrator";
    public Object getSystemService(String name) { return null; }
    public String getPackageName() { return ""; }
    public void startActivity(Intent intent) {}
}
