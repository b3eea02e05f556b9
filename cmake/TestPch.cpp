// The translation unit that compiles a precompiled header shared by several targets.
