* quiet: not echoed
