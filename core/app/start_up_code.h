#pragma once
// Code a run passes through once as it starts (registering instructions,
// installing hooks and value kinds, building the first tables) goes beside
// main and the static initialisers: a start then maps the few pages that
// hold all of it, where each library it comes from would cost a page of
// its own.
#define ZOLT_START_UP_CODE __attribute__((section(".text.startup")))
