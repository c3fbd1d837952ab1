package android.os;

/** Stand-in: what an intent's extras carry; the host never writes one to a parcel itself. */
public interface Parcelable {}
