* the next line fails
EDIT X
* never read
