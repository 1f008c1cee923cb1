// The library that carries the precompiled headers of the game's libraries; nothing links it.
