#pragma once
// Help/News: the maker's news feed (the application's GetNewsFeedURL) in a
// window of its own.
class EWindowedApplication;

// 1 when a window opened. A feed that cannot be fetched or read opens none
// and says nothing.
int ShowNews(EWindowedApplication& application);
// The frame's Help/News command shows the feed.
void ServeNewsCommand(EWindowedApplication& application);
