* the next line fails
DISPLAY X
* never read
