package android.view;

/** Stand-in: the activity's window: its decor view, attributes and bar controller. */
public class Window {
    private final View decor;
    private final WindowInsetsController controller = new WindowInsetsController();
    private WindowManager.LayoutParams attributes = new WindowManager.LayoutParams();
    private boolean decorFitsSystemWindows = true;

    public Window(View decor) { this.decor = decor; }

    public View getDecorView() { return decor; }
    public WindowInsetsController getInsetsController() { return controller; }
    public void setDecorFitsSystemWindows(boolean fits) { decorFitsSystemWindows = fits; }
    public WindowManager.LayoutParams getAttributes() { return attributes; }
    public void setAttributes(WindowManager.LayoutParams a) { attributes = a; }
    public void addFlags(int flags) { attributes.flags |= flags; }

    /** Test: whether the content is still laid out inside the system bars. */
    public boolean testDecorFitsSystemWindows() { return decorFitsSystemWindows; }
}
