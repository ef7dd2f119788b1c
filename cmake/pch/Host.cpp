// The unit the shared precompiled header is built for; it has no code of its own.
