* the next line fails
NEW X
* never read
